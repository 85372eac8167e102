/* A plug-in written in C99 against the installed header alone:
 *   cc -std=c99 -shared -fPIC -I<include dir> c_sample.c -o c_sample.so */
#include <stdlib.h>

#include "orv_optcmd.h"

ORV_OPTCMD_PLUGIN(VelOptCmd200, "Orvane.CSampleVelOptCmd200", "C sample", "Ends itself when started",
                  "ORVANE tests", "1.0", "C sample");

typedef struct Instance {
  OrvOptCmdHost* host;
} Instance;

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  Instance* self = (Instance*)malloc(sizeof *self);
  if (self) self->host = host;
  return self;
}

void OrvOptCmdInvoke(void* instance, int32_t method, OrvOptCmdArg* args, int32_t n) {
  Instance* self = (Instance*)instance;
  (void)args;
  (void)n;
  if (method == ORV_OPTCMD_CREATED) self->host->fire(self->host, ORV_OPTCMD_EVENT_END_RUN, NULL, 0);
}

void OrvOptCmdDestroy(void* instance) { free(instance); }
