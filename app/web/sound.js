// Browsers start a page's sound only after the player's first gesture. The game opens its audio at
// start, so its AudioContext waits "suspended" until then; this resumes it on the gesture. Which
// events count differs by browser (a phone's is the end of a tap, not its start), so every likely
// one is watched, and watched on: a context the system suspended later (a call on a phone, a
// locked screen) resumes with the next tap too.
(function () {
  function resume() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') context.resume();
  }
  ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    addEventListener(type, resume, { capture: true, passive: true });
  });
})();
