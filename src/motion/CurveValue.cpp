/*
 * Registers the curve and its two ranges under their names as data fields.
 */
#include "motion/CurveValue.h"

#include "platform/data/TypeRegistry.h"

namespace fs {

FS_REGISTER_RECORD(CurveValue) {
  type.Field("curve", &CurveValue::curve).Field("xRealLimit", &CurveValue::xRealLimit).Field("yRealLimit", &CurveValue::yRealLimit);
}

}  // namespace fs
