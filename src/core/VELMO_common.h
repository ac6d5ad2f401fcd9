#pragma once

// The common unit: every service the windows share.
#include "core/app_shell.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/formats.h"
#include "core/masters.h"
#include "core/msgbox.h"
#include "core/number_text.h"
#include "core/query.h"
#include "core/settings.h"
#include "core/sql.h"
#include "core/sql_transaction.h"
