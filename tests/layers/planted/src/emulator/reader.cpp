#include "ports/dev_port.hpp"
#include "link/wait.hpp"
