/* The SDK's example option command: writes the text "ORVANE" 50 high at
 * (100, 200) into the drawing and ends. README.md builds and installs it. */
#include <stddef.h>

#include "orv_optcmd.h"

ORV_OPTCMD_PLUGIN(VelOptCmd200, "Example.LabelVelOptCmd200", "Label", "Writes ORVANE 50 high at (100, 200)",
                  "Example", "1.0", "Label example");

typedef struct Instance {
  OrvOptCmdHost* host;
} Instance;

static Instance the_instance;

void* OrvOptCmdCreate(OrvOptCmdHost* host) {
  the_instance.host = host;
  return &the_instance;
}

/* The text setting: argument 1 an I2 the program does not read, 2-6 the
 * height, width, spacing, slant and line spacing (R8), 7-27 I2 style
 * bytes, 28 the face name (STR). */
static void SetTextHeight(OrvOptCmdHost* host, double height) {
  int16_t unused = 0, bytes[21] = {0};
  double sizes[5] = {0};
  char* face = host->new_string(host, "");
  OrvOptCmdArg args[28];
  int i;
  args[0].type = ORV_OPTCMD_I2, args[0].reserved = 0, args[0].value = &unused;
  for (i = 0; i < 5; ++i) args[1 + i].type = ORV_OPTCMD_R8, args[1 + i].reserved = 0, args[1 + i].value = &sizes[i];
  for (i = 0; i < 21; ++i) args[6 + i].type = ORV_OPTCMD_I2, args[6 + i].reserved = 0, args[6 + i].value = &bytes[i];
  args[27].type = ORV_OPTCMD_STR, args[27].reserved = 0, args[27].value = &face;
  if (host->fire(host, ORV_OPTCMD_EVENT_GET_TEXT_SETTING, args, 28) == ORV_OPTCMD_DONE) {
    sizes[0] = height;
    host->fire(host, ORV_OPTCMD_EVENT_SET_TEXT_SETTING, args, 28);
  }
  host->free_string(host, face);
}

/* ADD_TEXT: 1 STR text, 2 R8 x, 3 R8 y, 4 R8 z (the elevation, not the
 * height), 5 R8 angle, 6 I4 base point, 7 I4 the new index (out). */
static void AddText(OrvOptCmdHost* host, const char* utf8, double x, double y) {
  char* text = host->new_string(host, utf8);
  double z = 0, angle = 0;
  int32_t base_point = 0, index = -1;
  OrvOptCmdArg args[7] = {{ORV_OPTCMD_STR, 0, NULL}, {ORV_OPTCMD_R8, 0, NULL}, {ORV_OPTCMD_R8, 0, NULL},
                          {ORV_OPTCMD_R8, 0, NULL},  {ORV_OPTCMD_R8, 0, NULL}, {ORV_OPTCMD_I4, 0, NULL},
                          {ORV_OPTCMD_I4, 0, NULL}};
  args[0].value = &text, args[1].value = &x, args[2].value = &y, args[3].value = &z;
  args[4].value = &angle, args[5].value = &base_point, args[6].value = &index;
  host->fire(host, ORV_OPTCMD_EVENT_ADD_TEXT, args, 7);
  host->free_string(host, text);
}

void OrvOptCmdInvoke(void* instance, int32_t method, OrvOptCmdArg* args, int32_t n) {
  Instance* self = (Instance*)instance;
  (void)args;
  (void)n;
  if (method != ORV_OPTCMD_CREATED) return;
  SetTextHeight(self->host, 50.0);
  AddText(self->host, "ORVANE", 100.0, 200.0);
  self->host->fire(self->host, ORV_OPTCMD_EVENT_END_RUN, NULL, 0);
}

void OrvOptCmdDestroy(void* instance) { (void)instance; }
