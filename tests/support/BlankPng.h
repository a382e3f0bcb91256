#pragma once

// PNG files of any size without the memory of the picture: every pixel transparent black, so the
// compressed pixel data is written straight out, a row at a time. For tests of pictures larger
// than a reader makes (a 16000 x 16000 picture is a few megabytes of file, a gigabyte of pixels).

#include <string>

namespace testsupport {

// The bytes of a well-formed PNG file of `width` x `height` pixels, 8 bits a channel with alpha,
// every pixel (0, 0, 0, 0). With `cutShort`, the file stops halfway through its pixel data: a
// picture whose header is sound and whose data is incomplete.
std::string BlankPng(int width, int height, bool cutShort = false);

}  // namespace testsupport
