#pragma once

#include "link/wait.hpp"
