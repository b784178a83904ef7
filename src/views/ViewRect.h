#pragma once

namespace varnel {

// A rectangle in client pixels: left/top inside, right/bottom one past.
struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const ViewRect&) const = default;
};

} // namespace varnel
