#pragma once
// The splash and About picture, compiled into the program from Resources/ when it is built.

namespace VelUI {
class VelUIDrawingImage;
}

// The picture, made once for the life of the process; null when the built-in pixels are not a
// picture (the resource file is read then).
VelUI::VelUIDrawingImage* BuiltInSplashImage();
