file(REMOVE_RECURSE
  "libtessarine_platform.a"
)
