#pragma once
#include <string>
#include "platform/keys.h"
#include <csignal>
