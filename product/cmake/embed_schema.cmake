# Writes a C++ source that holds every schema file as a string, so the
# library carries the schema with it. Called at build time with
#   -DOUTPUT=<file.cpp> -DSCHEMA_DIR=<dir>
file(GLOB_RECURSE schema_files RELATIVE ${SCHEMA_DIR} ${SCHEMA_DIR}/*.schema)
list(SORT schema_files)
set(body "// Generated from product/schema by embed_schema.cmake; do not edit.\n")
string(APPEND body "#include \"schemalib/schema.h\"\n\nnamespace tevra::schema {\n\n")
string(APPEND body "const Schema& Schema::builtin() {\n    static const Schema schema = Schema::parse({\n")
foreach(name ${schema_files})
    file(READ ${SCHEMA_DIR}/${name} text)
    string(APPEND body "        {\"${name}\", R\"TEVRA_SCHEMA(${text})TEVRA_SCHEMA\"},\n")
endforeach()
string(APPEND body "    });\n    return schema;\n}\n\n}  // namespace tevra::schema\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
