#include "commands/annotation/leader_command.h"
