// Buses of 4 to 64 bits, x and z at the start, a tri-state bus, a real, a
// shift register in two scopes, a late $dumpvars and $dumpoff/$dumpon.
// +ns=N runs N ns after $dumpon (700 by default).
`timescale 1ns/1ps
module sub(input clk, output reg [7:0] q);
  initial q = 8'h5a;
  always @(posedge clk) q <= {q[6:0], q[7] ^ q[5]};
endmodule
module top;
  reg clk = 0;
  reg [3:0] c4;
  reg [7:0] c8 = 0;
  reg [15:0] c16 = 16'hffff;
  reg [31:0] c32 = 32'h80000001;
  reg [32:0] c33 = 0;
  reg [63:0] c64 = 64'h0123456789abcdef;
  reg en = 0;
  wire [3:0] tri4 = en ? c4 : 4'bz;
  reg [15:0] sh = 16'h1;
  real r = 0.0;
  wire [7:0] q1, q2;
  sub u1(clk, q1);
  sub u2(c4[1], q2);
  always #5 clk = ~clk;
  always @(posedge clk) begin
    c4 <= (c4 === 4'bx) ? 4'd9 : c4 + 1;
    c8 <= c8 + 3;
    c16 <= c16 - 7;
    c32 <= {c32[30:0], c32[31]};
    c33 <= c33 + 33'h100000001;
    c64 <= c64 * 5 + 1;
    en <= ~en;
    sh <= {sh[14:0], sh[15]};
    r <= r + 0.5;
  end
  integer len;
  initial begin
    if (!$value$plusargs("ns=%d", len)) len = 700;
    $dumpfile("buses.vcd");
    #3 $dumpvars(0, top);
    #200 $dumpoff;
    #40 $dumpon;
    #(len) $finish;
  end
endmodule
