// Helpers shared by the tests: block types, scratch folders and captured output.
#pragma once

#include <string>

// Fills the block-type table once per test process.
void ensureBlockTypes();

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
