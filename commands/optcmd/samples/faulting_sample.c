/* A plug-in with a fault in its command: when started it writes through a
 * null pointer, as a plug-in with a bug would. Built like any plug-in:
 *   cc -std=c99 -shared -fPIC -I<include dir> faulting_sample.c -o faulting_sample.so */
#include <stdlib.h>

#include "orv_optcmd.h"

ORV_OPTCMD_PLUGIN(VelOptCmd300, "Orvane.FaultingSampleVelOptCmd300", "Faulting sample",
                  "Writes through a null pointer when started", "ORVANE tests", "1.0", "Faulting sample");

typedef struct Instance {
  OrvOptCmdHost* host;
} Instance;

/* Where the fault writes: a pointer the compiler cannot see to be null. */
volatile int* volatile orv_faulting_sample_target = NULL;

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  Instance* self = (Instance*)malloc(sizeof *self);
  if (self) self->host = host;
  return self;
}

void OrvOptCmdInvoke(void* instance, int32_t method, OrvOptCmdArg* args, int32_t n) {
  (void)instance;
  (void)args;
  (void)n;
  if (method == ORV_OPTCMD_CREATED) *orv_faulting_sample_target = 1;
}

void OrvOptCmdDestroy(void* instance) { free(instance); }
