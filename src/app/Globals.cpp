// The process-wide objects, defined in one file so that they are built in this order
// and destroyed in the reverse one. The game's entry point reads the settings file once it
// knows where it lies; the headless build (tests, benchmarks, tools) reads none.
#include "app/Globals.h"

#include "app/GameOptions.h"
#include "graphics/ShaderHelp.h"
#include "graphics/Sound.h"
#include "graphics/Textures.h"
#include "world/Block.h"
#include "world/WorldMaker.h"

GameOptions gameOptions;
// Empty until the entry point knows a window will open: help, version and the headless modes load no sound and
// never touch the audio device.
SoundManager soundManager;
std::map<std::string, unsigned int> loadedTextures;
std::vector<unsigned int> subShaders;
std::map<std::string, unsigned int> shaders;
glm::mat4 projectionMat(1.0f);
glm::mat4 orthoMat(1.0f);
glm::mat4 sceneMat(1.0f);
SDL_Window* universeWin = nullptr;
BlockAttribTable blockAttribs;
skirmishSettings makeSettings;
GameManager* mainGame = nullptr;
