#pragma once

// A rules library that reaches for a window.
#include <QtWidgets/QWidget>
