/*
 * Builds the placeholder function; its code and date stay empty strings.
 */
#include "ircodes/model/IRRecord.h"

namespace ircodes::model {

IRRecord EmptyIRFunction()
{
    IRRecord record;
    record.FuncName = "None";
    record.IRLength = 0;
    record.VerifyCode = "None";
    return record;
}

}  // namespace ircodes::model
