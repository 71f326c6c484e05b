/*
 * Ties the keys of a place record to the text fields of List for the model layer.
 */
#include "search/city/list.hpp"

const nw::ModelSchema& List::modelSchema()
{
    // Built on the first call and returned by reference afterwards; a local static is initialised
    // once even when several threads call. A field added to the class needs its own row here, or
    // no key is tied to it. The coordinates are text like the rest, so code that wants numbers has
    // to convert them.
    static const nw::ModelSchema schema("List", nullptr,
                                        {
                                            nw::property("name", &List::name),
                                            nw::property("address", &List::address),
                                            nw::property("tel", &List::tel),
                                            nw::property("lat", &List::lat),
                                            nw::property("lon", &List::lon),
                                            nw::property("worktime", &List::worktime),
                                            nw::property("starlevel", &List::starlevel),
                                            nw::property("renjun", &List::renjun),
                                            nw::property("pics", &List::pics),
                                            nw::property("bewrite", &List::bewrite),
                                            nw::property("allowonlineorder", &List::allowonlineorder),
                                            nw::property("allowyoufei", &List::allowyoufei),
                                        });
    return schema;
}
