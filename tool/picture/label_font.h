// The font of the tool's own words drawn into a picture (a stand-in's label,
// the captions of diff's picture): Tahoma of 11 pixels without
// anti-aliasing, so that every pixel of a word is of the text's colour.
#pragma once

#include <windows.h>

namespace gaugebench {

// The font selected into dc for as long as this lives; the dc's state is
// restored after.
class LabelFont {
public:
    explicit LabelFont(HDC dc);
    ~LabelFont();
    LabelFont(const LabelFont &) = delete;
    LabelFont &operator=(const LabelFont &) = delete;

private:
    HDC dc_;
    int saved_;
    HFONT font_ = nullptr;
};

} // namespace gaugebench
