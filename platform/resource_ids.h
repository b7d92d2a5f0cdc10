/* Numbers of the executable's own resources, shared by the code and the resource
   script (which reads only the #defines: keep this file plain preprocessor). */
#ifndef ZENTHOR_RESOURCE_IDS_H
#define ZENTHOR_RESOURCE_IDS_H
#define ZENTHOR_PACK_RESOURCE 144
#define ZENTHOR_PREVIEW_RESOURCE 146
#endif
