#pragma once

// platform_db is declared, platform_ini is not.
#include "platform/db/table.h"
#include "platform/ini/ini_file.h"
