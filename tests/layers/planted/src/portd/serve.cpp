#include "link/wait.hpp"
#include "image/layout.hpp"
