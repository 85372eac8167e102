/* A plug-in whose command asks the user, in turn, for a layer, a colour,
 * a line type and a width through the program's pickers, then ends. Built
 * like any plug-in:
 *   cc -std=c99 -shared -fPIC -I<include dir> attribute_pick_plugin.c -o attribute_pick_plugin.so */
#include <stdlib.h>

#include "orv_optcmd.h"

ORV_OPTCMD_PLUGIN(VelOptCmd300, "Orvane.AttributePickVelOptCmd300", "Attribute picks",
                  "Asks for a layer, a colour, a line type and a width", "ORVANE tests", "1.0",
                  "Attribute picks");

typedef struct Instance {
  OrvOptCmdHost* host;
} Instance;

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  Instance* self = (Instance*)malloc(sizeof *self);
  if (self) self->host = host;
  return self;
}

/* Each picker opens at (x, y) on the screen; the chosen number comes back
 * in the last argument (-1 when none was chosen). */
static void Pick(Instance* self, int32_t event) {
  int32_t x = 100, y = 100, extended = 0, custom = 0, chosen = -1;
  OrvOptCmdArg plain[3] = {{ORV_OPTCMD_I4, 0, &x}, {ORV_OPTCMD_I4, 0, &y}, {ORV_OPTCMD_I4, 0, &chosen}};
  OrvOptCmdArg colour[5] = {{ORV_OPTCMD_I4, 0, &x},
                            {ORV_OPTCMD_I4, 0, &y},
                            {ORV_OPTCMD_I4, 0, &extended},
                            {ORV_OPTCMD_I4, 0, &custom},
                            {ORV_OPTCMD_I4, 0, &chosen}};
  if (event == ORV_OPTCMD_EVENT_PICK_COLOUR)
    self->host->fire(self->host, event, colour, 5);
  else
    self->host->fire(self->host, event, plain, 3);
}

void OrvOptCmdInvoke(void* instance, int32_t method, OrvOptCmdArg* args, int32_t n) {
  Instance* self = (Instance*)instance;
  (void)args;
  (void)n;
  if (method != ORV_OPTCMD_CREATED) return;
  Pick(self, ORV_OPTCMD_EVENT_PICK_LAYER);
  Pick(self, ORV_OPTCMD_EVENT_PICK_COLOUR);
  Pick(self, ORV_OPTCMD_EVENT_PICK_LINE_TYPE);
  Pick(self, ORV_OPTCMD_EVENT_PICK_WIDTH);
  self->host->fire(self->host, ORV_OPTCMD_EVENT_END_RUN, NULL, 0);
}

void OrvOptCmdDestroy(void* instance) { free(instance); }
