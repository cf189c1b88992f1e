#include "graphics/ShaderHelp.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

TEST(ShaderFiles, StageIsTheFirstWordFoundInTheName) {
    struct Case {
        const char* file;
        unsigned int stage;
    } cases[] = {
        {"block.vert", GL_VERTEX_SHADER},
        {"block.frag", GL_FRAGMENT_SHADER},
        {"smoke.geom", GL_GEOMETRY_SHADER},
        {"hills.tess", GL_TESS_CONTROL_SHADER},
        {"hills.eval", GL_TESS_EVALUATION_SHADER},
        {"vertfrag.glsl", GL_VERTEX_SHADER},  // vert is looked for first
        {"x.fragvert", GL_VERTEX_SHADER},     // whatever its position in the name
        {"notes.txt", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(shaderStage(c.file), c.stage) << c.file;
}

TEST(ShaderFiles, ListingGroupsIntoProgramsByKeyInByteOrder) {
    std::vector<std::string> listing = {"shadow.frag",   ".",          "..",       "block.vert", "post.frag",
                                        ".block.swp",    "block.frag", "Zed.vert", "post.vert",  "shadow.vert",
                                        "vertfrag.glsl", "README"};
    std::vector<ShaderGroup> groups = groupShaderFiles(listing);
    std::vector<std::string> names;
    for (const ShaderGroup& g : groups) names.push_back(g.name);
    // Upper case sorts first; dot files are skipped; a name with no stage word still makes its program.
    EXPECT_EQ(names, (std::vector<std::string>{"README", "Zed", "block", "post", "shadow", "vertfrag"}));
    ASSERT_EQ(groups.size(), 6u);
    EXPECT_TRUE(groups[0].files.empty());
    auto has = [](const ShaderGroup& g, const std::string& f, unsigned int stage) {
        for (const auto& e : g.files)
            if (e.first == f && e.second == stage) return true;
        return false;
    };
    ASSERT_EQ(groups[2].files.size(), 2u);
    EXPECT_TRUE(has(groups[2], "block.vert", GL_VERTEX_SHADER));
    EXPECT_TRUE(has(groups[2], "block.frag", GL_FRAGMENT_SHADER));
    // The last program in key order is complete too.
    ASSERT_EQ(groups[4].files.size(), 2u);
    EXPECT_TRUE(has(groups[4], "shadow.vert", GL_VERTEX_SHADER));
    ASSERT_EQ(groups[5].files.size(), 1u);
    EXPECT_TRUE(has(groups[5], "vertfrag.glsl", GL_VERTEX_SHADER));
}
