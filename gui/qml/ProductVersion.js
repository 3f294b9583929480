.pragma library

var ProductVersionWithoutBuild = "1.3"
