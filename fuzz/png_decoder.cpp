// The PNG decoder on any bytes: an image whose rows fit its buffer, or a refusal.
#include "FuzzInput.h"

#include "graphics/Textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PngImage img;
    if (decodePNG(inputFile(data, size, ".png").c_str(), img)) {
        if (img.pixels.size() < img.rowBytes * static_cast<size_t>(img.height)) std::abort();
        if (img.width > 0 && img.height > 0) {
            volatile uint8_t last = *img.pixel(img.width - 1, img.height - 1);
            (void)last;
        }
    }
    return 0;
}
