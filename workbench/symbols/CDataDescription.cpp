/*
 * Creates a parameter description with its data type and otherwise initial values.
 */
#include "workbench/symbols/CDataDescription.h"

CDataDescription_T::CDataDescription_T(int dataType) : DataType(dataType) {}

CDataDescription_T::~CDataDescription_T() = default;
