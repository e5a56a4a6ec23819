#pragma once

// The master-table editor is a rules library (data/windows/rules): windows
// that show one keep including it from here.
#include "data/windows/rules/master_editor.h"
