#pragma once
#include <string>
#include <vterm.h>
