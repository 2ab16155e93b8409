#pragma once

#include <QIcon>
#include <QImage>

// A bitmap resource (BMP) of the program, decoded; a null image when there is no such resource.
QImage ResourceImage(int id);

// An icon resource (PNG) of the program; a null icon when there is no such resource.
QIcon ResourceIcon(int id);
