# Empty dependencies file for tessarine_core.
# This may be replaced when dependencies are built.
