#pragma once

#include "editor/undo.hpp"
#include "image/layout.hpp"
