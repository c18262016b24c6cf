#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rovanta {
namespace {

namespace fs = std::filesystem;

// Every drawing source under assets/, skins included (the recoloured skins are made from these).
std::vector<fs::path> DrawingSources() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(ROVANTA_SOURCE_DIR) / "assets"))
        if (e.is_regular_file() && e.path().extension() == ".svg") out.push_back(e.path());
    return out;
}

// The build's SVG rasterizer (SDL2_image 2.6.3) reads uninitialised memory on dashed strokes, so a
// dashed drawing comes out different from build to build: one build drew a solid bar across the
// bubble burst. Dashes are drawn as explicit segments instead: one subpath (or arc) per dash.
TEST(DrawingSources, DrawNoDashedStrokes) {
    const auto sources = DrawingSources();
    ASSERT_FALSE(sources.empty()) << "no drawings found under " << ROVANTA_SOURCE_DIR << "/assets";
    for (const auto& path : sources) {
        std::ifstream in(path);
        ASSERT_TRUE(in) << "cannot read " << path;
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        for (const char* attribute : {"stroke-dasharray", "stroke-dashoffset"})
            EXPECT_EQ(svg.find(attribute), std::string::npos)
                << path << " uses " << attribute
                << ": the rasterizer draws dashes from uninitialised memory, so the PNG differs "
                   "between builds. Draw each dash as its own subpath or arc instead.";
    }
}

}  // namespace
}  // namespace rovanta
