// The browser version played in a real browser: Debian's chromium, headless, driven through the
// DevTools protocol by playwright-core (which downloads nothing here: it is pointed at the chromium on
// PATH). The page is served from this machine and opened with a phone's screen and touch.
//
//   node scripts/web/browser_test.mjs [--page DIR] [--modules DIR] [--shots DIR] [--chromium PATH]
//
// --page     the built page (default build-web/page)
// --modules  the node_modules folder holding playwright-core (default build-web/node/node_modules;
//            `bash scripts/web.sh test` installs it there from scripts/web/package-lock.json)
// --shots    where to save the screenshots of the menu and of a Drive run (default: not saved)
// --chromium the browser (default: chromium on PATH)
//
// A player's first visit: the welcome panel is tapped through (its 250 coins arrive and the sound
// starts with that first tap), Drive starts, the tutorial is tapped through, a swipe up makes the
// hopper jump, the canvas is checked for the game's colours; then the page is reloaded and the 250
// coins are still there. Prints one line per check, the figures (time to the first frame, frames a
// second and frame times on the menu and in Drive), and "N passed, M failed". Then the phone's Ferry
// follows a dragged finger, and a desktop browser plays the welcome and a Drive jump with the mouse
// and the keys.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const pageDir = path.resolve(option('page', path.join(root, 'build-web/page')));
const modulesDir = path.resolve(option('modules', path.join(root, 'build-web/node/node_modules')));
const shotsDir = option('shots', '');

// A phone held upright (a 6.1" phone's screen in CSS pixels).
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3 };
const kWelcomeCoins = '250';

// --- Reporting ----------------------------------------------------------------------------------

let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok' : 'not ok'} - ${what}${detail ? ' (' + detail + ')' : ''}`);
  return ok;
}
function figure(line) { console.log(`figure: ${line}`); }

// --- The page's server: its folder on 127.0.0.1, nothing else ------------------------------------

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};
function serve(dir) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://page').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- Pixels ------------------------------------------------------------------------------------

// RGBA pixels of an 8-bit RGB or RGBA PNG, as the browser's screenshots are.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0) throw new Error('unexpected PNG form');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = row[x * channels];
      out[(y * width + x) * 4 + 1] = row[x * channels + 1];
      out[(y * width + x) * 4 + 2] = row[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    [prev, row] = [row, prev];
  }
  return { width, height, data: out };
}

// The drawings' palette, by name, from the table in assets/palette.md.
function palette() {
  const colours = {};
  for (const line of fs.readFileSync(path.join(root, 'assets/palette.md'), 'utf8').split('\n')) {
    const m = /^\|\s*([a-z-]+)\s*\|\s*#([0-9A-Fa-f]{6})\s*\|/.exec(line);
    if (m) colours[m[1]] = [0, 2, 4].map((i) => parseInt(m[2].slice(i, i + 2), 16));
  }
  return colours;
}

// The share of the image's pixels within a few steps of each colour.
function shares(image, colours) {
  const n = image.width * image.height, counts = colours.map(() => 0);
  for (let i = 0; i < n; i++) {
    const r = image.data[i * 4], g = image.data[i * 4 + 1], b = image.data[i * 4 + 2];
    colours.forEach(([cr, cg, cb], k) => {
      if (Math.abs(r - cr) <= 6 && Math.abs(g - cg) <= 6 && Math.abs(b - cb) <= 6) counts[k]++;
    });
  }
  return counts.map((c) => c / n);
}

// --- The browser --------------------------------------------------------------------------------

function findChromium() {
  const given = option('chromium', process.env.ROVANTA_CHROMIUM || '');
  if (given) return given;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try { fs.accessSync(file, fs.constants.X_OK); return file; } catch { /* not here */ }
    }
  }
  return '';
}

// A headless browser plays sound at once; a phone's waits for the player's first gesture. This makes
// the page's AudioContext behave as a phone's does: it starts suspended and resumes only while the
// page has the player's activation (the end of a tap, a key; not the start of a touch).
function phoneAudioRule() {
  const Real = window.AudioContext || window.webkitAudioContext;
  if (!Real) return;
  class PhoneAudioContext extends Real {
    constructor(...args) {
      super(...args);
      Real.prototype.suspend.call(this);
    }
    resume() {
      if (!navigator.userActivation || !navigator.userActivation.isActive) return Promise.resolve();
      return Real.prototype.resume.call(this);
    }
  }
  window.AudioContext = PhoneAudioContext;
  window.webkitAudioContext = PhoneAudioContext;
}

// One visitor's browser: a fresh profile with `device`'s screen, and helpers that ask the game where
// things are and act on them as that visitor would (a finger on a phone, the mouse and keys on a
// desktop).
async function openVisit(browser, url, device) {
  const context = await browser.newContext(device);
  await context.addInitScript(phoneAudioRule);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const v = { page, lines: [] };
  page.on('console', (m) => v.lines.push(m.text()));
  page.on('pageerror', (e) => v.lines.push('page error: ' + e.message));
  v.seen = (re) => v.lines.some((l) => re.test(l));
  v.wait = (ms) => page.waitForTimeout(ms);
  v.goto = async () => { await page.goto(url); return v.firstFrame(); };
  // The game's own answers: where an object is (in CSS pixels), what a label shows, a panel's alpha.
  v.find = (objectPath) => page.evaluate((p) => {
    const at = JSON.parse(Module.ccall('rovanta_find', 'string', ['string'], [p]));
    const c = Module.canvas;
    if (at.x !== undefined) { at.x = at.x * c.clientWidth / c.width; at.y = at.y * c.clientHeight / c.height; }
    return at;
  }, objectPath);
  v.stats = async () => JSON.parse(await page.evaluate(() => Module.ccall('rovanta_stats', 'string', [], [])));
  v.audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  v.tap = async (objectPath) => {
    const at = await v.find(objectPath);
    if (at.x === undefined) return false;
    if (device.hasTouch) await page.touchscreen.tap(at.x, at.y);
    else await page.mouse.click(at.x, at.y);
    return true;
  };
  // A finger moved from (x, y) by (dx, dy) over `steps` frames, then lifted.
  v.swipe = async (x, y, dx, dy, steps = 6, onStep = null) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    for (let i = 1; i <= steps; i++) {
      await v.wait(16);
      await cdp.send('Input.dispatchTouchEvent',
        { type: 'touchMove', touchPoints: [{ x: x + dx * i / steps, y: y + dy * i / steps, id: 1 }] });
      if (onStep) await onStep();
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  v.until = async (what, ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) { if (await what()) return true; await v.wait(50); }
    return false;
  };
  v.firstFrame = async () => {
    await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 60000 });
    return page.evaluate(() => Module.firstFrameMs);
  };
  // Frames a second and frame times over `ms` of play from now.
  v.measure = async (label, ms) => {
    await page.evaluate(() => Module.ccall('rovanta_reset_frame_times', null, [], []));
    const a = await v.stats();
    await v.wait(ms);
    const b = await v.stats();
    const fps = (b.frames - a.frames) / (b.wall_seconds - a.wall_seconds);
    figure(`${label}: ${fps.toFixed(1)} frames a second, frame ${(b.frame_us_p50 / 1000).toFixed(2)} ms p50, ` +
           `${(b.frame_us_p99 / 1000).toFixed(2)} ms p99, ${(b.frame_us_max / 1000).toFixed(2)} ms max`);
    return fps;
  };
  v.screenshot = async (name) => {
    const png = await page.locator('#canvas').screenshot();
    if (shotsDir) fs.writeFileSync(path.join(shotsDir, name), png);
    return decodePng(png);
  };
  // The welcome panel of a first visit, confirmed (and first saved as `shot`).
  v.takeWelcome = async (shot) => {
    const welcome = 'MainCanvas/WelcomePanel';
    check(await v.until(async () => (await v.find(welcome)).alpha >= 1, 8000), 'the welcome panel comes up');
    if (shot) await v.screenshot(shot);
    return v.tap(welcome + '/Card/WelcomeMessageButton');
  };
  v.coinsShown = async () => (await v.find('MainCanvas/CoinButton/CoinText')).text;
  // A mode from the menu, its first-run tutorial (of `tutorialSteps` messages) tapped through.
  v.startMode = async (mode, tutorialSteps) => {
    check(await v.tap(`MainCanvas/${mode}Button`), `the ${mode} button is on the screen`);
    check(await v.until(async () => v.seen(new RegExp(`loaded ${mode}Scene`)), 5000), `${mode} starts`);
    let steps = 0;
    for (let i = 0; i < tutorialSteps; i++) {
      if (!await v.until(async () => (await v.find('RetryCanvas/TutorialPanel')).alpha >= 1, 5000)) break;
      await v.wait(300);
      if (await v.tap('RetryCanvas/TutorialPanel/Card/OkButton')) steps++;
      if (i + 1 < tutorialSteps) await v.wait(700);  // the next message fades in
    }
    check(steps === tutorialSteps, `the ${mode} tutorial is tapped through`, `${steps} of ${tutorialSteps} steps`);
    await v.wait(1000);
  };
  // Whether `act` makes the hopper rise on the screen.
  v.jumps = async (act) => {
    const before = await v.find('Hopper');
    await act();
    let highest = before.y;
    await v.until(async () => { highest = Math.min(highest, (await v.find('Hopper')).y); return highest < before.y - 15; }, 1500);
    return { ok: before.y !== undefined && highest < before.y - 15, rose: before.y - highest };
  };
  v.close = () => context.close();
  return v;
}

// A first visit on a phone, and the same phone coming back.
async function phoneVisit(browser, url) {
  const v = await openVisit(browser, url, { viewport: { width: kPhone.width, height: kPhone.height },
    deviceScaleFactor: kPhone.deviceScaleFactor, isMobile: true, hasTouch: true });
  const colours = palette();
  const colourCheck = (image, where, names, least) => {
    const got = shares(image, names.map((n) => colours[n]));
    names.forEach((n, i) => check(got[i] >= least[i], `${where} shows the game's ${n} colour`,
      `${(got[i] * 100).toFixed(2)}% of the canvas, at least ${(least[i] * 100).toFixed(2)}%`));
  };
  try {
    const t0 = Date.now();
    const firstMs = await v.goto();
    check(true, 'the page shows its first frame');
    figure(`first frame ${firstMs.toFixed(0)} ms after the page began to load (${Date.now() - t0} ms here)`);
    check(v.seen(/platform android/), 'a phone\'s browser plays with the phone controls');
    check(await v.audioState() === 'suspended', 'sound waits for the first tap');

    // The menu, while its hints come and go; then the welcome panel.
    await v.measure('phone, menu', 3000);
    check(await v.coinsShown() === '0', 'a first visit has no coins');
    check(await v.takeWelcome('web-welcome.png'), 'the welcome button is on the screen');
    check(await v.until(async () => await v.coinsShown() === kWelcomeCoins, 3000), `the welcome pays ${kWelcomeCoins} coins`);
    check(await v.until(async () => await v.audioState() === 'running', 2000), 'sound starts with the first tap');
    check(await v.until(async () => (await v.page.evaluate(() => Module.persistedCount || 0)) > 0, 3000),
      'the save reached the browser\'s storage');
    // Saves of one frame make one copy into the storage (counted with the game held still, so that
    // none of its own saves comes between).
    const copies = await v.page.evaluate(async () => {
      const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
      Module.pauseMainLoop();
      await sleep(300);
      const syncfs = Module.FS.syncfs;
      let calls = 0;
      Module.FS.syncfs = function (...args) { calls++; return syncfs.apply(this, args); };
      Module.persistData(); Module.persistData(); Module.persistData();
      await sleep(500);
      Module.FS.syncfs = syncfs;
      Module.resumeMainLoop();
      return calls;
    });
    check(copies === 1, 'three saves in one frame are copied to the storage once', `${copies} copies`);
    await v.wait(800);
    colourCheck(await v.screenshot('web-menu.png'), 'the menu', ['sky', 'gold'], [0.10, 0.0005]);

    // Drive, and a swipe up.
    await v.startMode('Drive', 4);
    check(v.seen(/ANALYTICS: .*"main_drive_button_tap"/), 'the tap\'s analytics event is in the console');
    const jump = await v.jumps(() => v.swipe(kPhone.width / 2, kPhone.height * 0.6, 0, -160));
    check(jump.ok, 'a swipe up makes the hopper jump', `rose ${jump.rose.toFixed(0)} px`);
    // Drive's sky is a gradient with only a band of the palette's sky in it, and clouds drift over
    // that band (0.3 to 3.4% of the canvas seen): the flat road, earth and hopper colours tell.
    colourCheck(await v.screenshot('web-drive.png'), 'Drive', ['road', 'earth', 'tangerine'], [0.02, 0.05, 0.002]);
    await v.measure('phone, Drive', 3000);

    // The tab reloaded: the coins are still there, and the welcome does not pay again.
    v.lines = [];
    const t1 = Date.now();
    await v.page.reload();
    const againMs = await v.firstFrame();
    figure(`first frame after a reload ${againMs.toFixed(0)} ms (${Date.now() - t1} ms here)`);
    await v.wait(1500);
    const coins = await v.coinsShown();
    check(coins === kWelcomeCoins, `after a reload the menu shows the ${kWelcomeCoins} coins`, `shows ${coins}`);
    check((await v.stats()).coins === Number(kWelcomeCoins), `after a reload the stored balance is ${kWelcomeCoins}`);
    const kept = await v.page.evaluate(() => {
      const read = (f) => { try { return Module.FS.readFile(f, { encoding: 'utf8' }); } catch { return ''; } };
      return { analytics: read('/data/analytics.jsonl'), log: read('/data/log.txt') };
    });
    check(/"main_drive_button_tap"/.test(kept.analytics), 'the analytics of the first visit are in the storage');
    check((kept.log.match(/Rovanta .* start/g) || []).length >= 2, 'the log of both visits is in the storage');
    await v.screenshot('web-menu-reloaded.png');

    // Ferry follows a finger dragged across the screen (once the menu's hint has gone). A ferry
    // left where it starts is soon hit, the first time within a second of the tutorial's end: so
    // the drag comes at the start of the next run, the one Replay starts.
    await v.until(async () => (await v.find('MainCanvas/UseHeadphonesPanel')).alpha === 0, 6000);
    await v.startMode('Ferry', 3);
    const replay = 'RetryCanvas/RetryPanel/ReplayButton';
    check(await v.until(async () => (await v.find(replay)).alpha >= 1, 15000) && await v.tap(replay),
      'a ferry left alone is hit, and Replay starts another run');
    await v.wait(100);
    // The farthest it went: a bubble may still end the run during the drag.
    const from = await v.find('Ferry');
    let farthest = from.x;
    await v.swipe(from.x, from.y, kPhone.width * 0.3, 0, 10, async () => {
      farthest = Math.max(farthest, (await v.find('Ferry')).x);
    });
    check(farthest - from.x > 20, 'the ferry follows a dragged finger', `went ${(farthest - from.x).toFixed(0)} px of 117`);
    await v.screenshot('web-ferry.png');

    check(!v.seen(/page error/), 'no errors on the page', v.lines.filter((l) => /page error/.test(l)).join('; '));
  } catch (e) {
    check(false, 'the phone\'s visit went through', e.message.split('\n')[0]);
  } finally {
    await v.close();
  }
}

// A first visit from a desktop browser: the mouse and the keys play.
async function desktopVisit(browser, url) {
  const v = await openVisit(browser, url, { viewport: { width: 1280, height: 720 }, hasTouch: false, isMobile: false });
  try {
    await v.goto();
    check(v.seen(/platform desktop/), 'a desktop browser plays with keys and mouse');
    await v.measure('desktop, menu', 2000);
    check(await v.takeWelcome(), 'the welcome button is on the screen');
    check(await v.until(async () => await v.coinsShown() === kWelcomeCoins, 3000), 'a click takes the welcome');
    check(await v.until(async () => await v.audioState() === 'running', 2000), 'sound starts with the first click');
    await v.startMode('Drive', 4);
    const jump = await v.jumps(() => v.page.keyboard.press('ArrowUp'));
    check(jump.ok, 'the up arrow makes the hopper jump', `rose ${jump.rose.toFixed(0)} px`);
    await v.screenshot('web-desktop-drive.png');
    await v.measure('desktop, Drive', 2000);
    check(!v.seen(/page error/), 'no errors on the page');
  } catch (e) {
    check(false, 'the desktop visit went through', e.message.split('\n')[0]);
  } finally {
    await v.close();
  }
}

async function main() {
  const chromiumPath = findChromium();
  if (!chromiumPath) { console.log('no chromium on PATH'); process.exit(2); }
  const require = createRequire(path.join(modulesDir, 'noop.js'));
  const { chromium } = require('playwright-core');
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) { console.log(`no page in ${pageDir}`); process.exit(2); }
  if (shotsDir) fs.mkdirSync(shotsDir, { recursive: true });

  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    await phoneVisit(browser, url);
    await desktopVisit(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
