#include <unistd.h>
#include <SDL.h>
