#pragma once
#include "platform/db/table.h"
