file(REMOVE_RECURSE
  "libtessarine_core.a"
)
