/*
 * Tests a reply's outer shape before its records are read.
 */
#include "foundation/models/tq_tool.hpp"

bool TQTool::checkData(const Json& reply)
{
    if (!reply.is_object()) return false;
    auto data = reply.find("data");
    return data != reply.end() && data->is_array();
}
