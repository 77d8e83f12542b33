// The window's own icon, drawn at start.
#pragma once

#include <QIcon>

QIcon MakeAppIcon();
