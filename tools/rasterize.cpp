// rasterize: turns one SVG drawing into the PNG the game loads, plus a .sprite file beside it that
// keeps the drawing's own size, so the sprite's size in the world does not depend on the raster size.
//
//   rasterize IN.svg OUT.png [--info IN.sprite] [--max PIXELS]
//
// The optional source .sprite file (beside the SVG) may hold, one per line:
//   raster 512        longest side of the PNG in pixels (default 256)
//   scale 2           or: the PNG is the drawing's own size times this
//   ppu 100           drawing pixels per world unit (default 100)
//   pivot 0.5 0       pivot in 0..1 from the lower-left corner (default the centre)
// The written .sprite holds "design W H", "ppu P" and "pivot X Y".
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
struct Info {
    int raster = 256;
    float scale = 0;
    float ppu = 100;
    float pivotX = 0.5f, pivotY = 0.5f;
};

bool ReadInfo(const std::string& path, Info& info) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "rasterize: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        bool ok = true;
        if (key == "raster")
            ok = bool(ls >> info.raster) && info.raster > 0 && info.raster <= 8192;
        else if (key == "scale")
            ok = bool(ls >> info.scale) && info.scale > 0 && info.scale <= 64;
        else if (key == "ppu")
            ok = bool(ls >> info.ppu) && info.ppu > 0;
        else if (key == "pivot")
            ok = bool(ls >> info.pivotX >> info.pivotY);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "rasterize: %s:%d: bad line \"%s\"\n", path.c_str(), n, line.c_str());
            return false;
        }
    }
    return true;
}

SDL_Surface* LoadSvg(const std::string& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rasterize IN.svg OUT.png [--info IN.sprite] [--max PIXELS]\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    Info info;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--info") && i + 1 < argc) {
            if (!ReadInfo(argv[++i], info)) return 1;
        } else if (!std::strcmp(argv[i], "--max") && i + 1 < argc) {
            info.raster = std::atoi(argv[++i]);
            if (info.raster <= 0) return 2;
        } else {
            std::fprintf(stderr, "rasterize: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    // The drawing at its own size gives the design size (the SVG's width and height).
    SDL_Surface* natural = LoadSvg(in, 0, 0);
    if (!natural) {
        std::fprintf(stderr, "rasterize: cannot read %s: %s\n", in.c_str(), IMG_GetError());
        return 1;
    }
    const int dw = natural->w, dh = natural->h;
    SDL_FreeSurface(natural);
    if (dw <= 0 || dh <= 0) {
        std::fprintf(stderr, "rasterize: %s has no size\n", in.c_str());
        return 1;
    }
    const double scale = info.scale > 0 ? info.scale : double(info.raster) / double(std::max(dw, dh));
    const int rw = std::max(1, int(std::lround(dw * scale))), rh = std::max(1, int(std::lround(dh * scale)));
    SDL_Surface* img = LoadSvg(in, rw, rh);
    if (!img) {
        std::fprintf(stderr, "rasterize: cannot rasterize %s: %s\n", in.c_str(), IMG_GetError());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    if (IMG_SavePNG(img, out.c_str()) != 0) {
        std::fprintf(stderr, "rasterize: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        SDL_FreeSurface(img);
        return 1;
    }
    SDL_FreeSurface(img);

    std::string meta = out;
    meta.replace(meta.size() - 4, 4, ".sprite");  // OUT.png -> OUT.sprite
    std::ofstream m(meta);
    m << "# written by rasterize from " << std::filesystem::path(in).filename().string() << "\n"
      << "design " << dw << " " << dh << "\n"
      << "ppu " << info.ppu << "\n"
      << "pivot " << info.pivotX << " " << info.pivotY << "\n";
    if (!m) {
        std::fprintf(stderr, "rasterize: cannot write %s\n", meta.c_str());
        return 1;
    }
    return 0;
}
