// Links every library that scripts/web.sh builds and uses each a little, to show the static
// libraries are complete and work once compiled to WebAssembly. Run by `bash scripts/web.sh check`
// under Node; prints one line per library and exits non-zero on the first failure.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <fribidi.h>
#include <hb.h>
#include <sqlite3.h>
#include <vorbis/codec.h>

#include <cstdio>
int main(int, char**) {
    SDL_version v;
    SDL_GetVersion(&v);
    if (TTF_Init() != 0) {
        std::printf("ttf init failed: %s\n", TTF_GetError());
        return 1;
    }
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf8(b, "abc", -1, 0, -1);
    std::printf("sdl %d.%d.%d ttf ok hb %s len %u\n", v.major, v.minor, v.patch, hb_version_string(),
                hb_buffer_get_length(b));
    if (hb_buffer_get_length(b) != 3) return 1;
    hb_buffer_destroy(b);
    const bool rtl = FRIBIDI_IS_RTL(fribidi_get_bidi_type(0x05D0));
    std::printf("fribidi alef is rtl: %d\n", rtl ? 1 : 0);
    if (!rtl) return 1;
    sqlite3* db;
    sqlite3_open(":memory:", &db);
    char* err = nullptr;
    int rc = sqlite3_exec(db, "create table t(x); insert into t values(42);", nullptr, nullptr, &err);
    std::printf("sqlite %s exec %d\n", sqlite3_libversion(), rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::printf("sqlite: %s\n", err ? err : "?");
        return 1;
    }
    b2World w(b2Vec2(0, -10));
    b2BodyDef d;
    d.type = b2_dynamicBody;
    b2Body* body = w.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(1, 1);
    body->CreateFixture(&s, 1);
    for (int i = 0; i < 60; ++i) w.Step(1.f / 60, 8, 3);
    std::printf("box2d y after 1 s: %.2f\n", body->GetPosition().y);
    if (body->GetPosition().y > -4.5f || body->GetPosition().y < -5.5f) return 1;  // about g/2 metres
    std::printf("image %d mixer %d\n", IMG_Linked_Version()->minor, Mix_Linked_Version()->minor);
    std::printf("vorbis %s\n", vorbis_version_string());
    TTF_Quit();
    std::printf("all libraries work\n");
    return 0;
}
