/*
 * Test helpers. ensureBlockTypes fills the block table only while it is empty. picturePath joins a
 * name onto VOV_PICTURE_DIR and makes the parent folders. ScratchDir takes a unique temp folder
 * from mkdtemp and removes it, with its contents, on destruction; write and read move raw bytes
 * through file(name).
 */
#include "support/TestSupport.h"

#include "world/Block.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

void ensureBlockTypes() {
    if (blockAttribs.size() == 0) setupBlockAttribs();
}

std::string picturePath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(VOV_PICTURE_DIR) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

ScratchDir::ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vovtest-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why it gets the string's own buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
