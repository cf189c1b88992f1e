#include "graphics/ShaderHelp.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

// Only <program>.<stage> is a stage: a backup or a renamed-away file beside it is not loaded into the program.
TEST(ShaderFiles, StageIsTheWholeWordAfterTheProgramName) {
    struct Case {
        const char* file;
        unsigned int stage;
    } cases[] = {
        {"block.vert", GL_VERTEX_SHADER},
        {"block.frag", GL_FRAGMENT_SHADER},
        {"smoke.geom", GL_GEOMETRY_SHADER},
        {"hills.tess", GL_TESS_CONTROL_SHADER},
        {"hills.eval", GL_TESS_EVALUATION_SHADER},
        {"block.frag.gone", 0u},
        {"block.frag.bak", 0u},
        {"block.frag~", 0u},
        {"block.vert.swp", 0u},
        {"vertfrag.glsl", 0u},
        {"x.fragvert", 0u},
        {"frag", 0u},
        {".frag", 0u},
        {"notes.txt", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(shaderStage(c.file), c.stage) << c.file;
}

TEST(ShaderFiles, ListingGroupsIntoProgramsByKeyInByteOrder) {
    std::vector<std::string> listing = {"shadow.frag",   ".",          "..",       "block.vert", "post.frag",
                                        ".block.swp",    "block.frag", "Zed.vert", "post.vert",  "shadow.vert",
                                        "vertfrag.glsl", "README",    "block.frag.gone", "block.frag.bak"};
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
    // A name with no exact stage adds nothing, and the leftovers beside block.frag do not join it.
    EXPECT_TRUE(groups[5].files.empty());
}
