# Empty compiler generated dependencies file for tessarine-export.
# This may be replaced when dependencies are built.
