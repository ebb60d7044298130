#include <SDL2/SDL.h>
#include <vector>
#include "platform/leaky.h"
#include "plane/missing.h"
#  include <sys/stat.h>
#include <cstdio>
#include <filesystem>
