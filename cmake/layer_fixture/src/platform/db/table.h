#pragma once
#include "data/record.h"
