/*
 * Creates the single object on the first call and never deletes it.
 */
#include "widgets/GlobalConfig.h"

GlobalConfig* GlobalConfig::instance()
{
    static GlobalConfig* config = new GlobalConfig();
    return config;
}
