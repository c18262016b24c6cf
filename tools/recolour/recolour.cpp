// recolour: makes every vehicle skin from the default skin's drawings, and a shop preview of each.
//
//   recolour --table skins.txt --catalogue skins --base DIR --layout preview.layout
//            --skins-out DIR --previews-out DIR PART...
//
// The default drawings paint the vehicle in three role colours: body, accent and window (plus a
// darker shade of the body and of the accent). The table gives each skin key its own three colours
// ("key|#body|#accent|#window"); every role colour of a drawing is swapped for the skin's, the shades
// darkened from it by the same factor, and every other colour (tyres, people, outlines) is kept.
//
// For each key of the catalogue (field 1 of each line) it writes SKINS_OUT/<key>/<PART>.svg and a
// preview PREVIEWS_OUT/<key>.svg composed of the recoloured parts as the layout file places them:
//   size W H            the preview's size in drawing pixels
//   PART X Y [SCALE]    draw PART.svg with its top-left corner at (X, Y), scaled (default 1)
// Keys become folder names, so a key with anything but letters, digits, "_" and "-" is refused.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The default skin's role colours, as drawn in the base files. Their shades are drawn as the colour
// times these factors (body #CC7F16, accent #D9B336), so every skin's shades are made the same way.
constexpr const char* kBaseBody = "FF9F1C";
constexpr const char* kBaseAccent = "FFD23F";
constexpr const char* kBaseWindow = "A8E4FA";
constexpr double kBodyShadeFactor = 0.8;
constexpr double kAccentShadeFactor = 0.85;

bool ParseHex(const std::string& s, Rgb& out) {
    std::string h = s;
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    if (h.size() != 6) return false;
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const long v = std::strtol(h.c_str(), nullptr, 16);
    out = {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    return true;
}

std::string ToHex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

Rgb Darken(Rgb c, double f) { return {int(c.r * f + 0.5), int(c.g * f + 0.5), int(c.b * f + 0.5)}; }

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteFile(const fs::path& p, const std::string& text) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    out << text;
    return bool(out);
}

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == sep) {
            f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

bool IsSafeKey(const std::string& k) {
    if (k.empty()) return false;
    for (char c : k)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Every "#RRGGBB" of the text whose colour is in the map is replaced (case does not matter).
std::string Recolour(const std::string& svg, const std::map<std::string, std::string>& map) {
    std::string out;
    out.reserve(svg.size());
    for (size_t i = 0; i < svg.size(); ++i) {
        if (svg[i] == '#' && i + 7 <= svg.size()) {
            bool hex = true;
            for (size_t j = 1; j <= 6; ++j)
                if (!std::isxdigit(static_cast<unsigned char>(svg[i + j]))) hex = false;
            const bool ends = i + 7 == svg.size() || !std::isxdigit(static_cast<unsigned char>(svg[i + 7]));
            if (hex && ends) {
                auto it = map.find(Upper(svg.substr(i + 1, 6)));
                if (it != map.end()) {
                    out += '#';
                    out += it->second;
                    i += 6;
                    continue;
                }
            }
        }
        out += svg[i];
    }
    return out;
}

// The drawing inside the outer <svg> element, and that element's width and height.
bool InnerDrawing(const std::string& svg, std::string& inner) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    const size_t start = svg.find('>', open);
    const size_t end = svg.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start) return false;
    inner = svg.substr(start + 1, end - start - 1);
    return true;
}

struct Placement {
    std::string part;
    double x = 0, y = 0, scale = 1;
};

bool ReadLayout(const fs::path& p, int& w, int& h, std::vector<Placement>& parts) {
    std::ifstream in(p);
    if (!in) {
        std::fprintf(stderr, "recolour: cannot read %s\n", p.string().c_str());
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        // Part names may hold a space ("life belt"): the numbers are the last fields.
        std::vector<std::string> words;
        std::istringstream ls(line);
        for (std::string wd; ls >> wd;) words.push_back(wd);
        if (words.size() == 3 && words[0] == "size") {
            w = std::atoi(words[1].c_str());
            h = std::atoi(words[2].c_str());
            continue;
        }
        auto isNum = [](const std::string& s) {
            char* e = nullptr;
            std::strtod(s.c_str(), &e);
            return !s.empty() && *e == 0;
        };
        size_t nums = 0;
        while (nums < words.size() && nums < 3 && isNum(words[words.size() - 1 - nums])) ++nums;
        if (nums < 2 || nums == words.size()) {
            std::fprintf(stderr, "recolour: %s:%d: bad line \"%s\"\n", p.string().c_str(), n, line.c_str());
            return false;
        }
        Placement pl;
        const size_t nameWords = words.size() - nums;
        for (size_t i = 0; i < nameWords; ++i) pl.part += (i ? " " : "") + words[i];
        pl.x = std::atof(words[nameWords].c_str());
        pl.y = std::atof(words[nameWords + 1].c_str());
        if (nums == 3) pl.scale = std::atof(words[nameWords + 2].c_str());
        parts.push_back(pl);
    }
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "recolour: %s has no \"size W H\" line\n", p.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path table, catalogue, base, layout, skinsOut, previewsOut;
    std::vector<std::string> partNames;
    for (int i = 1; i < argc; ++i) {
        auto next = [&](fs::path& p) {
            if (i + 1 >= argc) return false;
            p = argv[++i];
            return true;
        };
        bool ok = true;
        if (!std::strcmp(argv[i], "--table"))
            ok = next(table);
        else if (!std::strcmp(argv[i], "--catalogue"))
            ok = next(catalogue);
        else if (!std::strcmp(argv[i], "--base"))
            ok = next(base);
        else if (!std::strcmp(argv[i], "--layout"))
            ok = next(layout);
        else if (!std::strcmp(argv[i], "--skins-out"))
            ok = next(skinsOut);
        else if (!std::strcmp(argv[i], "--previews-out"))
            ok = next(previewsOut);
        else
            partNames.push_back(argv[i]);
        if (!ok) {
            std::fprintf(stderr, "recolour: %s needs a value\n", argv[i]);
            return 2;
        }
    }
    if (table.empty() || catalogue.empty() || base.empty() || layout.empty() || skinsOut.empty() ||
        previewsOut.empty() || partNames.empty()) {
        std::fprintf(stderr,
                     "usage: recolour --table T --catalogue C --base DIR --layout L --skins-out DIR "
                     "--previews-out DIR PART...\n");
        return 2;
    }

    Rgb baseBody, baseAccent;
    ParseHex(kBaseBody, baseBody);
    ParseHex(kBaseAccent, baseAccent);
    const std::string baseBodyShade = ToHex(Darken(baseBody, kBodyShadeFactor));
    const std::string baseAccentShade = ToHex(Darken(baseAccent, kAccentShadeFactor));

    // Skin colours by key.
    std::map<std::string, std::map<std::string, std::string>> maps;
    {
        std::ifstream in(table);
        if (!in) {
            std::fprintf(stderr, "recolour: cannot read %s\n", table.string().c_str());
            return 1;
        }
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            const auto f = Split(line, '|');
            Rgb body, accent, window;
            if (f.size() < 4 || !ParseHex(f[1], body) || !ParseHex(f[2], accent) || !ParseHex(f[3], window)) {
                std::fprintf(stderr, "recolour: %s:%d: skipped, not \"key|#body|#accent|#window\"\n",
                             table.string().c_str(), n);
                continue;
            }
            maps[f[0]] = {{kBaseBody, ToHex(body)},
                          {baseBodyShade, ToHex(Darken(body, kBodyShadeFactor))},
                          {kBaseAccent, ToHex(accent)},
                          {baseAccentShade, ToHex(Darken(accent, kAccentShadeFactor))},
                          {kBaseWindow, ToHex(window)}};
        }
    }

    std::vector<std::string> keys;
    {
        std::ifstream in(catalogue);
        if (!in) {
            std::fprintf(stderr, "recolour: cannot read %s\n", catalogue.string().c_str());
            return 1;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const std::string key = Split(line, '|')[0];
            if (!IsSafeKey(key)) {
                std::fprintf(stderr, "recolour: skin key \"%s\" is not a plain name; skipped\n", key.c_str());
                continue;
            }
            keys.push_back(key);
        }
    }

    std::map<std::string, std::string> baseParts;
    for (const auto& part : partNames) {
        std::string text;
        if (!ReadFile(base / (part + ".svg"), text)) {
            std::fprintf(stderr, "recolour: cannot read %s\n", (base / (part + ".svg")).string().c_str());
            return 1;
        }
        baseParts[part] = text;
    }

    int pw = 0, ph = 0;
    std::vector<Placement> placements;
    if (!ReadLayout(layout, pw, ph, placements)) return 1;
    for (const auto& pl : placements) {
        if (!baseParts.count(pl.part)) {
            std::fprintf(stderr, "recolour: the layout places \"%s\", which is not a part\n", pl.part.c_str());
            return 1;
        }
    }

    for (const auto& key : keys) {
        auto it = maps.find(key);
        if (it == maps.end())
            std::fprintf(stderr, "recolour: no colours for skin \"%s\"; it keeps the default colours\n", key.c_str());
        const std::map<std::string, std::string> none;
        const auto& map = it == maps.end() ? none : it->second;

        std::map<std::string, std::string> recoloured;
        for (const auto& [part, text] : baseParts) {
            recoloured[part] = Recolour(text, map);
            if (!WriteFile(skinsOut / key / (part + ".svg"), recoloured[part])) {
                std::fprintf(stderr, "recolour: cannot write the %s of %s\n", part.c_str(), key.c_str());
                return 1;
            }
        }

        std::ostringstream preview;
        preview << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pw << "\" height=\"" << ph
                << "\" viewBox=\"0 0 " << pw << " " << ph << "\">\n";
        for (const auto& pl : placements) {
            std::string inner;
            if (!InnerDrawing(recoloured[pl.part], inner)) {
                std::fprintf(stderr, "recolour: %s.svg has no <svg> element\n", pl.part.c_str());
                return 1;
            }
            preview << "<g transform=\"translate(" << pl.x << " " << pl.y << ") scale(" << pl.scale << ")\">" << inner
                    << "</g>\n";
        }
        preview << "</svg>\n";
        if (!WriteFile(previewsOut / (key + ".svg"), preview.str())) {
            std::fprintf(stderr, "recolour: cannot write the preview of %s\n", key.c_str());
            return 1;
        }
    }
    return 0;
}
