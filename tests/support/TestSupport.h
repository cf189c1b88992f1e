// Helpers shared by the tests: block types, scratch folders and captured output.
#pragma once

#include <string>

// Fills the block-type table once per test process.
void ensureBlockTypes();

// Where a test keeps a picture for a person to look at: under the build's test folder, whatever folder the test
// runs in, so no picture ever lands in the source tree. The parent folders are made.
std::string picturePath(const std::string& name);

// A fresh empty folder under the system's temp folder, removed by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return dir; }
    std::string file(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string dir;
};
