#pragma once

#include "pixels/CxImage.h"

// The BMP encoder: writes the file header and the image's DIB block.
class CxImageBMP : public CxImage {
public:
    CxImageBMP() = default;
    ~CxImageBMP() override;

    bool Encode(CxFile* file);
};
